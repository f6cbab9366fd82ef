#include "console/output/failed_write.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "console/descriptors.hpp"

namespace console {

namespace {

// Tells the reason for `error` in the program's own language; strerror would speak the locale's, or
// English.
std::string reason(int error) {
  switch (error) {
    case ENOSPC:
      return "brak miejsca na urzadzeniu";
    case EIO:
      return "blad wejscia-wyjscia";
    case EBADF:
      return "wyjscie jest zamkniete";
    case EFBIG:
      return "plik jest za duzy";
    case EACCES:
    case EPERM:
      return "brak uprawnien";
#ifdef EDQUOT  // not on Windows
    case EDQUOT:
      return "przekroczony przydzial miejsca na dysku";
#endif
    default:
      return "blad systemu nr " + std::to_string(error);
  }
}

}  // namespace

void tell_on_standard_error(std::string_view line) {
  if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
    // Nowhere left to tell it; the status still does.
  }
}

void end_after_failed_write(int error) {
  if (reader_went_away(error)) std::exit(EXIT_SUCCESS);
  end_if_terminal_hung_up(error);  // not a failed write: there is nobody left to tell
  tell_on_standard_error("liczydlak: nie mozna pisac na standardowe wyjscie: " + reason(error) +
                         "\n");
  std::exit(EXIT_FAILURE);
}

}  // namespace console
