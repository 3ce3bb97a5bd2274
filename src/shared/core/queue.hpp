// A call into the host may call back and empty a queue, so its first entry is only ever handled as a copy,
// and an empty queue is an error and not a crash.
#pragma once

#include <deque>
#include <stdexcept>

namespace marvessa {

template <class T>
T first_of(const std::deque<T>& queue) {
    if (queue.empty()) throw std::out_of_range("the queue is empty");
    return queue.front();
}

template <class T>
T take_first(std::deque<T>& queue) {
    T first = first_of(queue);
    queue.pop_front();
    return first;
}

}  // namespace marvessa
