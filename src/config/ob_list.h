#pragma once
// Records live in owning object lists: a list deletes its records when it is
// emptied or destroyed.
#include <memory>
#include <vector>

class CObject {
 public:
  virtual ~CObject() = default;
};

template <class T>
using ObList = std::vector<std::unique_ptr<T>>;
