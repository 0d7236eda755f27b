// Whole texts or nothing on a file descriptor.
//
// EcrireEntier writes the whole text, however many writes it takes, and
// returns 0, or the errno of the write that failed. A text that could only be
// partly written to a regular file (a full disk, a file-size limit) is taken
// back: the file is cut to where the text began, so that a file of answers
// holds whole lines only. A pipe or terminal cannot take bytes back, but a
// failure there leaves no reader (EPIPE) or no room (ENOSPC) before the text.
//
//   EcrireEntier(STDOUT_FILENO, "{...}\n")  -> 0, or EPIPE, EFBIG, ENOSPC, ...
#pragma once

#include <string_view>

int EcrireEntier(int fd, std::string_view texte);
