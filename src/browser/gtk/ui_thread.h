// Runs GTK work on the UI thread for callers on any thread: at once when
// already there, otherwise posted and waited for, exceptions carried back.
#pragma once
#include <exception>
#include <functional>
#include <future>
#include <type_traits>

namespace ts::browser {

struct UiThread {
    std::function<bool()> isCurrent;                     // true on the UI thread
    std::function<void(std::function<void()>)> post;     // runs work later on the UI thread

    template <class F>
    auto run(F work) const -> std::invoke_result_t<F> {
        using R = std::invoke_result_t<F>;
        if (isCurrent()) return work();
        auto promise = std::make_shared<std::promise<R>>();
        std::future<R> answer = promise->get_future();
        post([promise, work = std::move(work)]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    work();
                    promise->set_value();
                } else {
                    promise->set_value(work());
                }
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        });
        return answer.get();
    }
};

}  // namespace ts::browser
