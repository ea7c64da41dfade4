/*
 * Turns failures into one-line text and reaches the failures inside them, with ToString and
 * DescribeException calling each other until a wrapped chain ends.
 */
#include "engine/base/Exception.h"

namespace Tovu::Engine {

Exception::Exception(std::string message, std::exception_ptr inner)
    : message_(std::move(message)), inner_(std::move(inner)) {}

std::string Exception::ToString() const {
    std::string text = TypeName();
    if (!message_.empty()) {
        text += ": " + message_;
    }
    if (inner_) {
        text += " ---> " + DescribeException(inner_);
    }
    return text;
}

std::string DescribeException(const std::exception_ptr& e) {
    if (!e) {
        return "(no exception)";
    }
    // An exception_ptr cannot be inspected directly, so it is rethrown and sorted by type.
    // Exception must be caught before std::exception, its base, or its type name and inner failure
    // would be lost.
    try {
        std::rethrow_exception(e);
    } catch (const Exception& ours) {
        return ours.ToString();
    } catch (const std::exception& standard) {
        return std::string("std::exception: ") + standard.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::exception_ptr InnerOf(const std::exception_ptr& e) {
    // Null for an empty pointer as well as for a foreign exception, so both give a null result.
    const auto* ours = AsException<Exception>(e);
    return ours ? ours->InnerException() : nullptr;
}

}  // namespace Tovu::Engine
