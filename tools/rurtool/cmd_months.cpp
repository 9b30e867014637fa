// rurtool months CAMERA_DIR: the months and days holding recordings.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "command.h"
#include "output_text.h"
#include "store_args.h"

namespace {

// Splits the single CAMERA_DIR argument into the recording root and the camera name. Returns 1
// when no month holds recordings, also in JSON mode, where an empty array is printed.
int RunMonths(const std::vector<std::string>& args, bool json) {
  if (args.size() != 1) return RurtoolUsage("months");
  std::string root, camera;
  if (!SplitCameraDir(args[0], root, camera)) return RurtoolUsage("months");
  SlotRecordings rec;
  ListRecordedMonths(root, camera, rec);
  nlohmann::json out = nlohmann::json::array();
  for (const auto& month : rec.months) {
    std::vector<int> days;
    // Day flags are indexed 1 to 31; index 0 is never read.
    for (int d = 1; d < 32; ++d)
      if (month->m_days[d]) days.push_back(d);
    if (json) {
      out.push_back({{"month", month->m_nMonth}, {"days", days}});
      continue;
    }
    // m_nMonth packs year and month as year * 100 + month, so division gives the year and the
    // remainder the month.
    std::printf("%04d-%02d:", month->m_nMonth / 100, month->m_nMonth % 100);
    for (int d : days) std::printf(" %d", d);
    std::printf("\n");
  }
  if (json)
    std::printf("%s\n", JsonText(out).c_str());
  else if (rec.months.empty())
    std::printf("no recordings under %s\n", TerminalText(args[0]).c_str());
  return rec.months.empty() ? 1 : 0;
}

const RurtoolRegistrar registrar({"months", "CAMERA_DIR", RunMonths,
     "Lists the months and days of a camera that hold recordings, as the\n"
     "calendar marks them. CAMERA_DIR is ROOT/[server] camera."});

}  // namespace
