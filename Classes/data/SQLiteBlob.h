// A read-only view of bytes bound to or read from a database column; it owns nothing.
#pragma once

struct SQLiteBlob {
    SQLiteBlob() = default;
    SQLiteBlob(const void* data, int length) : data(data), length(length) {}

    // Bytes read from a row stay valid only until the statement steps again, is reset or is
    // finalized: copy them at once.
    const void* data = nullptr;
    int length = 0;
};
