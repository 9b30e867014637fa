# Artwork of the program (PNGs drawn by tools/artgen, committed) and the
# resource loader that looks them up by id.
target_sources(roreruv_ui PRIVATE
  ${PROJECT_SOURCE_DIR}/res/roreruv.qrc
  ${PROJECT_SOURCE_DIR}/src/platform/qt_resources.cpp
)
