#pragma once
// A record's recording directory "[server] name" is joined to the recording
// root, and the DB server's answer carries no check: a name holding a path
// separator or a NUL would let the client list and play files anywhere the
// user can read. Such a record is unavailable: shown crossed out in the tree
// and never bound.
#include <string>
#include <string_view>

class CVideoServer;

// Why the record's directory name cannot be used, e.g. "camera name contains
// '\'"; empty when it can.
std::string CameraDirectoryProblem(const CVideoServer& record);
