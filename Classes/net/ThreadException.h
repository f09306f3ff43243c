// The one exception the system throws: a mutex operation of the socket transport failed.
#pragma once

#include <exception>

class ThreadException : public std::exception {
public:
    enum Code {
        UNKNOWN_MUTEX = 0,
        MUTEX_ALREADY_LOCKED = 1,
        MUTEX_NOT_OWNED = 2,
        UNKNOWN_SEMAPHORE = 3,
        SEMAPHORE_OVERFLOW = 4,
        THREAD_CREATE = 5,
        UNKNOWN = 6,
    };

    // Codes outside the table are taken as UNKNOWN.
    explicit ThreadException(int code);

    int getCode() const { return m_code; }
    // The fixed message text of the code, newline included.
    const char* what() const noexcept override;

private:
    int m_code;
};
