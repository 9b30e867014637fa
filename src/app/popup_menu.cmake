# The self-drawn popup menu: plain layout code and its popup window.
target_sources(roreruv_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/popup_menu_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_menu_widget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_menu_window.cpp
)
