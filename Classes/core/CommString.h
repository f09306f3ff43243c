// One entry of a text table: the number written before it in the file and its text.
#pragma once

#include <cstddef>

#include "engine/base/Ref.h"

class CommString : public engine::Ref {
public:
    CommString() = default;
    // Frees the text.
    ~CommString() override;

    // The number as written in the file; it takes no part in lookup.
    int getId() const { return m_id; }
    void setId(int id) { m_id = id; }
    // The entry's text, NUL-terminated; null until set.
    const char* getString() const { return m_text; }
    // Frees the old text and stores a fresh copy of `text` (null clears it).
    void setString(const char* text);
    // As above for a text of `length` bytes that need not end with a NUL.
    void setString(const char* text, size_t length);

private:
    int m_id = 0;
    char* m_text = nullptr;  // owned, malloc'ed
};
