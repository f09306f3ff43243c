// Messages of the transport's thread utilities.
#include "net/ThreadException.h"

namespace {

// Maps each failure code to a fixed text; the entries follow the order of the Code values, so a
// code is its own index.
const char* const kMessages[] = {
    "Unknown Mutual Exclusion Error\n",
    "Error Checking MutEx - Calling Thread has already locked this MutEx\n",
    "Error Checking MutEx - Calling Thread does not own this MutEx to Unlock it\n",
    "Unknown Semaphore Error\n",
    "Operation would increase the Semaphore Count above the maximum value\n",
    "Unable to create a process to support the new thread\n",
    "An unknown error occured\n",
};

}  // namespace

// Clamping here keeps what() inside the table: 7 or -1 is stored as 6.
ThreadException::ThreadException(int code) : m_code(code >= UNKNOWN_MUTEX && code <= UNKNOWN ? code : UNKNOWN) {}

const char* ThreadException::what() const noexcept
{
    return kMessages[m_code];
}
