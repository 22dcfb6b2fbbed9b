#include "pooltool/user_state.h"

#include <ctime>

#include "formats/answer_history.h"
#include "pool/history_place.h"

namespace pellora::pooltool {

UserState thisUsersState() {
  UserState user;
  user.historyPath = historyPathOfEnvironment();
  user.historyRefused = historyPlaceRefusal(user.historyPath, ".");
  if (!user.historyRefused.empty()) user.historyPath.clear();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  user.now = historyDays(historyTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour, local.tm_min, local.tm_sec));
  return user;
}

}  // namespace pellora::pooltool
