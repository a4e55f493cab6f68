#pragma once
// The class library's exception base: thrown by pointer, deleted by whoever catches it.

#include <cstring>
#include <string>

#include "platform/win_types.h"

class CException {
  public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
    virtual ~CException() = default;
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;

    // Fills `text` (at most maxChars - 1 characters and a terminator) with the error's message.
    virtual BOOL GetErrorMessage(char* text, UINT maxChars, UINT* helpContext = nullptr) {
        if (helpContext) *helpContext = 0;
        if (text && maxChars) text[0] = '\0';
        return FALSE;
    }
    // Shows the message in a stop-icon box (the framework's internal-failure text when
    // there is none); returns the box's result.
    virtual int ReportError(UINT type = 0x10 /*MB_ICONSTOP*/, UINT messageId = 0);

    void Delete() {
        if (m_bAutoDelete) delete this;
    }

    BOOL m_bAutoDelete;
};

// Thrown by data exchange when a field fails validation; its box has already been shown.
class CUserException : public CException {};

namespace platform {

// The whole of an exception's message, however long a path it names (the system's are up to
// 4096 bytes): GetErrorMessage cuts what does not fit the buffer it is given, and with it the
// reason that follows the path. Empty when the exception has no message.
inline std::string ErrorMessage(CException& e) {
    // Far beyond any message that names a path; a message that fills every buffer ends there.
    constexpr std::size_t kMost = 1 << 16;
    for (std::string text(512, '\0');; text.resize(text.size() * 2)) {
        if (!e.GetErrorMessage(text.data(), static_cast<UINT>(text.size()))) return {};
        const std::size_t length = std::strlen(text.c_str());
        if (length + 1 < text.size() || text.size() >= kMost) return text.substr(0, length);
    }
}

}  // namespace platform
