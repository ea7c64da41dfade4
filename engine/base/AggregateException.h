#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Exception.h"

namespace Tovu::Engine {

// Several failures of one task, kept in the order they happened. The first is also the inner exception, so
// code that looks only one level down still finds a cause.
class AggregateException : public Exception {
public:
    explicit AggregateException(std::vector<std::exception_ptr> inner,
                                std::string message = "One or more errors occurred.")
        : Exception(std::move(message), inner.empty() ? nullptr : inner.front()),
          innerExceptions_(std::move(inner)) {}
    std::string TypeName() const override { return "AggregateException"; }

    const std::vector<std::exception_ptr>& InnerExceptions() const { return innerExceptions_; }

private:
    std::vector<std::exception_ptr> innerExceptions_;
};

}  // namespace Tovu::Engine
