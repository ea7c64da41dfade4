#pragma once

#include <exception>
#include <string>

namespace Tovu::Engine {

// Base of every failure the engine and the game throw. Carries a message and, optionally, the failure that
// caused it, so handlers can look through a wrapper to the cause (a lost connection inside a request
// failure).
class Exception : public std::exception {
public:
    explicit Exception(std::string message = {}, std::exception_ptr inner = nullptr);

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    std::exception_ptr InnerException() const noexcept { return inner_; }
    // The class name as a log line shows it ("InvalidOperationException").
    virtual std::string TypeName() const { return "Exception"; }
    // "TypeName: message ---> inner description".
    std::string ToString() const;

private:
    std::string message_;
    std::exception_ptr inner_;
};

#define TOVU_DECLARE_EXCEPTION(Name, Base)                                          \
    class Name : public Base {                                                      \
    public:                                                                         \
        explicit Name(std::string message = {}, std::exception_ptr inner = nullptr) \
            : Base(std::move(message), std::move(inner)) {}                         \
        std::string TypeName() const override { return #Name; }                     \
    }

TOVU_DECLARE_EXCEPTION(NullReferenceError, Exception);
TOVU_DECLARE_EXCEPTION(InvalidOperationException, Exception);
TOVU_DECLARE_EXCEPTION(ArgumentException, Exception);
TOVU_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException);
TOVU_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException);
TOVU_DECLARE_EXCEPTION(IndexOutOfRangeException, Exception);
TOVU_DECLARE_EXCEPTION(InvalidCastException, Exception);
TOVU_DECLARE_EXCEPTION(FormatException, Exception);
TOVU_DECLARE_EXCEPTION(KeyNotFoundException, Exception);
TOVU_DECLARE_EXCEPTION(TimeoutException, Exception);
TOVU_DECLARE_EXCEPTION(NotSupportedException, Exception);
TOVU_DECLARE_EXCEPTION(OperationCanceledException, Exception);
TOVU_DECLARE_EXCEPTION(IOException, Exception);

// A readable one-line description of any caught failure, ours or the standard library's.
std::string DescribeException(const std::exception_ptr& e);

// The inner failure of one of our exceptions; null for anything else.
std::exception_ptr InnerOf(const std::exception_ptr& e);

// True when the failure is of type E.
template <class E>
bool IsException(const std::exception_ptr& e) {
    if (!e) {
        return false;
    }
    try {
        std::rethrow_exception(e);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The failure as E, or null. The pointer stays valid while the exception_ptr lives.
template <class E>
const E* AsException(const std::exception_ptr& e) {
    if (!e) {
        return nullptr;
    }
    try {
        std::rethrow_exception(e);
    } catch (const E& typed) {
        return &typed;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace Tovu::Engine
