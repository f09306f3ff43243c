/*
 * Keeps an entry's text in a malloc'ed buffer that is replaced as a whole.
 */
#include "core/CommString.h"

#include <cstdlib>
#include <cstring>

CommString::~CommString()
{
    std::free(m_text);
}

void CommString::setString(const char* text)
{
    if (!text) {
        std::free(m_text);
        m_text = nullptr;
        return;
    }
    setString(text, std::strlen(text));
}

void CommString::setString(const char* text, size_t length)
{
    // Copied before the old buffer is freed, so `text` may point into it.
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy) {
        if (length) std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    std::free(m_text);
    m_text = copy;
}
