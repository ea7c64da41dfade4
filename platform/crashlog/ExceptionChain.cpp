/*
 * Walks a failure from the outside inwards: each step rethrows the current exception to learn its
 * type, records one link and moves on to the inner failure.
 */
#include "platform/crashlog/ExceptionChain.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/base/Exception.h"

namespace Tovu::Platform {

namespace {

std::string Demangle(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free. If it fails, the mangled name is
    // used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return (status == 0 && name) ? std::string(name.get()) : std::string(type.name());
}

// Describes `e` into `link` and returns its inner failure, or null.
std::exception_ptr Describe(const std::exception_ptr& e, ExceptionLink& link) {
    try {
        std::rethrow_exception(e);
    } catch (const Engine::Exception& ours) {
        link = {ours.TypeName(), ours.Message()};
        return ours.InnerException();
    } catch (const std::exception& standard) {
        link = {Demangle(typeid(standard)), standard.what()};
        // nested_exception is unrelated to std::exception, so only a dynamic cast can find it
        // beside the caught base.
        if (const auto* nested = dynamic_cast<const std::nested_exception*>(&standard)) {
            return nested->nested_ptr();
        }
        return nullptr;
    } catch (...) {
        link = {"unknown", ""};
        return nullptr;
    }
}

}  // namespace

std::vector<ExceptionLink> ExceptionChain::Of(const std::exception_ptr& e) {
    std::vector<ExceptionLink> chain;
    std::exception_ptr current = e;
    // A null failure gives an empty chain. Links beyond the sixteenth are left out, which also
    // bounds the walk.
    while (current && chain.size() < kMaxDepth) {
        ExceptionLink link;
        current = Describe(current, link);
        chain.push_back(std::move(link));
    }
    return chain;
}

}  // namespace Tovu::Platform
