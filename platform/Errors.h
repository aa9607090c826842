#pragma once

#include <stdexcept>
#include <string>

namespace vcl {

// Base of every error the platform reports through the default error box.
// The message is shown as it stands, with a period added by the box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message)
        : std::runtime_error(message), m_message(message) {}

    // The whole message; what() stops at an embedded NUL, which typed text may hold.
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

// The three unmasked floating-point errors.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

// Text that is not a number where one is required.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

} // namespace vcl
