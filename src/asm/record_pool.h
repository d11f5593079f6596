// Heap records of one kind (expression nodes, references) handed out from
// chunks the pool owns. Released records return to a free list; Reset gives
// every chunk back at once, so records still in use when a run is stopped
// midway are reclaimed at the next start and never lost.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace mc6800 {

template <typename T>
class RecordPool {
  static_assert(std::is_trivially_destructible_v<T>, "records are never destroyed one by one");

 public:
  template <typename... Args>
  T* New(Args&&... args) {
    if (!free_) Grow();
    Slot* slot = free_;
    free_ = slot->next;
    return new (slot->storage) T{std::forward<Args>(args)...};
  }

  void Delete(T* record) {
    if (!record) return;
    Slot* slot = reinterpret_cast<Slot*>(record);
    slot->next = free_;
    free_ = slot;
  }

  void Reset() {
    chunks_.clear();
    free_ = nullptr;
  }

 private:
  union Slot {
    Slot* next;
    alignas(T) unsigned char storage[sizeof(T)];
  };
  static constexpr size_t kChunk = 1024;

  void Grow() {
    chunks_.push_back(std::make_unique<Slot[]>(kChunk));
    Slot* chunk = chunks_.back().get();
    for (size_t i = 0; i < kChunk; ++i) {
      chunk[i].next = free_;
      free_ = &chunk[i];
    }
  }

  std::vector<std::unique_ptr<Slot[]>> chunks_;
  Slot* free_ = nullptr;
};

}  // namespace mc6800
