#pragma once
// Lists of what comes, each once, in the order it first came: the figures a text cites, the
// subelements of a pool.

#include <algorithm>
#include <utility>
#include <vector>

namespace pellora {

// Appends `value` to `list` unless the list holds it already.
template <typename T, typename Value>
void appendIfNew(std::vector<T>& list, Value&& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) {
    list.push_back(std::forward<Value>(value));
  }
}

}  // namespace pellora
