#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace velorina {

// A growing array of plain values kept with realloc: a large array grows (and is trimmed)
// in place by the allocator, without copying what it holds or touching its memory anew,
// which a vector of millions of bytes would do each time it doubles. New elements are left
// uninitialised.
template <typename T>
class GrowingArray {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    GrowingArray() = default;
    GrowingArray(const GrowingArray&) = delete;
    GrowingArray& operator=(const GrowingArray&) = delete;
    ~GrowingArray() { std::free(data_); }

    T* data() { return data_; }
    const T* data() const { return data_; }
    size_t size() const { return size_; }
    T& operator[](size_t index) { return data_[index]; }
    const T& operator[](size_t index) const { return data_[index]; }

    void resize(size_t size) {
        if (size > capacity_) {
            reallocate(size > 2 * capacity_ ? size : 2 * capacity_);
        }
        size_ = size;
    }
    void push_back(T value) {
        resize(size_ + 1);
        data_[size_ - 1] = value;
    }
    void append(const T* first, size_t count) {
        const size_t at = size_;
        resize(size_ + count);
        if (count > 0) {
            std::memcpy(data_ + at, first, count * sizeof(T));
        }
    }
    void reserve(size_t capacity) {
        if (capacity > capacity_) {
            reallocate(capacity);
        }
    }
    void shrink_to_fit() {
        if (size_ < capacity_) {
            reallocate(size_);
        }
    }

  private:
    void reallocate(size_t capacity) {
        if (capacity == 0) {
            std::free(data_);
            data_ = nullptr;
            capacity_ = 0;
            return;
        }
        void* grown = std::realloc(data_, capacity * sizeof(T));
        if (grown == nullptr) {
            throw std::bad_alloc();
        }
        data_ = static_cast<T*>(grown);
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace velorina
