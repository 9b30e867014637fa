/*
 * Derives a record's channel count from its type code, and builds its recording directory name.
 */
#include "config/video_server.h"

int ChannelCountOfType(int type) {
  switch (type) {
    case 265:
    case 266:
    case 784:
    case 1796:
    case 1797:
      return 2;
    case 516:
    case 783:
      return 4;
    // Any type code not listed, including 0, counts as one channel.
    default:
      return 1;
  }
}

std::string CameraDirectoryName(const CVideoServer& server) {
  return "[" + server.m_strServerName + "] " + server.m_strName;
}
