// rurtool logon HOST PORT USER PASSWORD: logs on to a DB server through the
// client's logon exchange and prints the result code and the records.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "command.h"
#include "output_text.h"
#include "config/camera_directory_check.h"
#include "config/db_session.h"

namespace {

// Maps the result code of Logon to the text printed beside it. Codes 0 to -6 each have their own
// message; any other value, positive or below -6, falls to the internal-error text.
const char* ResultMessage(int code) {
  switch (code) {
    case 0: return "Logged on.";
    case -1: return "Login information insufficient!";
    case -2: return "Server address not resolved!";
    case -3: return "Connection failure!";
    case -4: return "Communication error!";
    case -5: return "Login incorrect! Please check ID and password.";
    case -6: return "Camera list empty!";
    default: return "Program internal error!";
  }
}

// Takes exactly HOST PORT USER PASSWORD, and any other count is a usage error (exit 2). The exit
// status is 0 only when Logon returned 0; otherwise it is 1, even when JSON mode still prints the
// records.
int RunLogon(const std::vector<std::string>& args, bool json) {
  if (args.size() != 4) return RurtoolUsage("logon");
  char* end = nullptr;
  const long port = std::strtol(args[1].c_str(), &end, 10);
  // The whole argument must be decimal and within 1-65535: "80x" leaves end at 'x', and "0" or
  // "70000" fail the range. The empty check is needed because strtol on "" leaves end at the
  // start, which is already '\0'.
  if (args[1].empty() || *end != '\0' || port < 1 || port > 65535) return RurtoolUsage("logon");

  // Texts from the server are converted to the locale's code set, as in the client.
  std::setlocale(LC_CTYPE, "");
  CDbSession session;
  // The range check above makes the narrowing of port to int lossless.
  const int code = session.Logon(args[0], static_cast<int>(port), args[2], args[3]);

  // JSON output always carries a records array, filled from the session whatever the code; text
  // output lists records only when the code is 0.
  if (json) {
    nlohmann::json out;
    out["code"] = code;
    out["message"] = ResultMessage(code);
    out["records"] = nlohmann::json::array();
    for (int i = 0; i < session.ServerCount(); ++i) {
      const CVideoServer* s = session.ServerAt(i);
      nlohmann::json record = {{"serverIndex", i},
                               {"entryText", s->m_strEntryText},
                               {"serverName", s->m_strServerName},
                               {"name", s->m_strName},
                               {"address", s->m_strAddress},
                               {"port", s->m_nPort},
                               {"type", s->m_nType}};
      // Why the client shows the record crossed out and will not bind it.
      const std::string problem = CameraDirectoryProblem(*s);
      // An empty problem string means the record is usable and becomes null; otherwise the reason
      // text is kept.
      record["unavailable"] = problem.empty() ? nlohmann::json(nullptr) : nlohmann::json(problem);
      out["records"].push_back(std::move(record));
    }
    std::printf("%s\n", JsonText(out).c_str());
  } else {
    std::printf("result %d: %s\n", code, ResultMessage(code));
    if (code == 0) {
      std::printf("%d records\n", session.ServerCount());
      std::printf("index\tentry text\tserver name\tname\taddress\tport\ttype\n");
      for (int i = 0; i < session.ServerCount(); ++i) {
        const CVideoServer* s = session.ServerAt(i);
        // Every server text passes through TerminalText, so a control byte in a name cannot split
        // a row or a tab-separated column. The numeric fields are cast to int to match %d.
        std::printf("%d\t%s\t%s\t%s\t%s\t%d\t%d\n", i, TerminalText(s->m_strEntryText).c_str(),
                    TerminalText(s->m_strServerName).c_str(), TerminalText(s->m_strName).c_str(),
                    TerminalText(s->m_strAddress).c_str(), static_cast<int>(s->m_nPort),
                    static_cast<int>(s->m_nType));
      }
      // A second pass over the records, so the unavailability notes follow the whole table instead
      // of being mixed into its rows.
      for (int i = 0; i < session.ServerCount(); ++i) {
        const std::string problem = CameraDirectoryProblem(*session.ServerAt(i));
        if (!problem.empty())
          std::printf("record %d unavailable: its %s, so \"[server] name\" is not one directory name under the "
                      "recording root\n", i, problem.c_str());
      }
    }
  }
  return code == 0 ? 0 : 1;
}

const RurtoolRegistrar registrar({"logon", "HOST PORT USER PASSWORD", RunLogon,
     "Logs on to a DB server as the client does and prints the recorders and\n"
     "cameras it announces, or the logon's result code and message."});

}  // namespace
