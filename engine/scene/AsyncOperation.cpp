#include "engine/scene/AsyncOperation.h"

#include "engine/base/Exception.h"
#include "engine/scene/CallbackGuard.h"

namespace Tovu::Engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> handler) {
    if (done_) {
        InvokeGuarded("AsyncOperation.completed", [&] { handler(*this); });
        return;
    }
    completed_.Add(std::move(handler));
}

Promise<> AsyncOperation::ToPromise() {
    Promise<> promise;
    OnCompleted([promise](AsyncOperation& op) {
        if (op.failed()) {
            promise.Reject(InvalidOperationException(op.error()));
        } else {
            promise.Resolve();
        }
    });
    return promise;
}

void AsyncOperation::Complete(std::string error) {
    if (done_) {
        return;
    }
    // Keep the operation alive while its handlers run, even if the last owner lets go inside one.
    auto self = weak_from_this().lock();
    error_ = std::move(error);
    progress_ = 1;
    done_ = true;
    completed_.Raise(*this);
    completed_.Clear();
}

}  // namespace Tovu::Engine
