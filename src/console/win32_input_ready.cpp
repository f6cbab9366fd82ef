#include <io.h>
#include <windows.h>

#include "console/input_ready.hpp"

namespace console {

// A file never waits and a pipe tells how much it holds. The console is signalled for any input
// event, a key release or a mouse move too, long before a whole line is there, so it counts as
// waiting.
bool input_ready(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
      return true;
    case FILE_TYPE_PIPE: {
      DWORD available = 0;
      return !PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available > 0;
    }
    default:
      return false;
  }
}

}  // namespace console
