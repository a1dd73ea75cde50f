#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace velorina {

// A growing array of plain values that grows without copying what it holds: a large array
// lives in pages of its own, which the system moves to a larger place when it grows (on
// Linux; elsewhere realloc does what it can), where a vector of millions of bytes would copy
// them and touch new memory each time it doubles. A small array is kept by malloc. New
// elements are left uninitialised.
template <typename T>
class GrowingArray {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    GrowingArray() = default;
    GrowingArray(const GrowingArray&) = delete;
    GrowingArray& operator=(const GrowingArray&) = delete;
    ~GrowingArray() { release(); }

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
#if defined(__linux__)
    static constexpr size_t kPagedBytes = size_t{1} << 18;  // from here on, pages of its own

    void reallocate(size_t capacity) {
        const size_t bytes = capacity * sizeof(T);
        const size_t page = 4096;
        const size_t pagedBytes = (bytes + page - 1) / page * page;
        void* moved = nullptr;
        if (bytes >= kPagedBytes) {
            moved = paged_ ? mremap(data_, capacity_ * sizeof(T), pagedBytes, MREMAP_MAYMOVE)
                           : mmap(nullptr, pagedBytes, PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (moved == MAP_FAILED) {
                throw std::bad_alloc();
            }
            if (!paged_ && size_ > 0) {
                std::memcpy(moved, data_, size_ * sizeof(T));
            }
            if (!paged_) {
                std::free(data_);
            }
            data_ = static_cast<T*>(moved);
            capacity_ = pagedBytes / sizeof(T);
            paged_ = true;
            return;
        }
        if (!paged_) {
            reallocateWithMalloc(capacity);
            return;
        }
        // Trimmed below the paged size: back to malloc, the pages kept until it has room.
        T* fresh = nullptr;
        if (capacity > 0) {
            fresh = static_cast<T*>(std::malloc(capacity * sizeof(T)));
            if (fresh == nullptr) {
                throw std::bad_alloc();
            }
            std::memcpy(fresh, data_, std::min(size_, capacity) * sizeof(T));
        }
        munmap(data_, capacity_ * sizeof(T));
        data_ = fresh;
        capacity_ = capacity;
        paged_ = false;
    }
    void release() {
        if (paged_) {
            munmap(data_, capacity_ * sizeof(T));
        } else {
            std::free(data_);
        }
    }
    bool paged_ = false;
#else
    void reallocate(size_t capacity) {
        reallocateWithMalloc(capacity);
    }
    void release() {
        std::free(data_);
    }
#endif

    void reallocateWithMalloc(size_t capacity) {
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
