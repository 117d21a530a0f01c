#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A move-only callable with a small inline buffer. Callables that fit the buffer (a lambda
// capturing a few pointers, a Ref and a float, ...) are stored in place, so tween records can
// be reused without touching the heap; bigger ones fall back to one heap block.
// An empty std::function or a null function pointer gives an empty SmallFunction.
template <class Sig, std::size_t Capacity = 48>
class SmallFunction;

template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
 public:
  SmallFunction() noexcept = default;
  SmallFunction(std::nullptr_t) noexcept {}

  template <
      class F, class D = std::decay_t<F>,
      class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  SmallFunction(F&& f) {
    Assign<D>(std::forward<F>(f));
  }

  SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
  SmallFunction& operator=(SmallFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  SmallFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  explicit operator bool() const noexcept { return m_Ops != nullptr; }

  // Calling an empty SmallFunction is a programming error (like std::function, minus the throw).
  R operator()(Args... args) const { return m_Ops->invoke(Storage(), std::forward<Args>(args)...); }

  void Reset() noexcept {
    if (m_Ops) {
      m_Ops->destroy(Storage());
      m_Ops = nullptr;
    }
  }

  // True when the callable lives in the inline buffer (no heap block).
  bool IsInline() const noexcept { return m_Ops && m_Ops->isInline; }

  template <class D>
  static constexpr bool kFitsInline =
      sizeof(D) <= Capacity &&
      alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

 private:
  struct Ops {
    R (*invoke)(void*, Args&&...);
    void (*move)(void* dst, void* src) noexcept;
    void (*destroy)(void*) noexcept;
    bool isInline;
  };

  template <class D>
  struct InlineOps {
    static R Invoke(void* p, Args&&... a) {
      return std::invoke(*static_cast<D*>(p), std::forward<Args>(a)...);
    }
    static void Move(void* dst, void* src) noexcept {
      ::new (dst) D(std::move(*static_cast<D*>(src)));
      static_cast<D*>(src)->~D();
    }
    static void Destroy(void* p) noexcept { static_cast<D*>(p)->~D(); }
    static constexpr Ops kOps{&Invoke, &Move, &Destroy, true};
  };

  template <class D>
  struct HeapOps {
    static D*& Ptr(void* p) { return *static_cast<D**>(p); }
    static R Invoke(void* p, Args&&... a) { return std::invoke(*Ptr(p), std::forward<Args>(a)...); }
    static void Move(void* dst, void* src) noexcept {
      ::new (dst) D*(Ptr(src));
      Ptr(src) = nullptr;
    }
    static void Destroy(void* p) noexcept { delete Ptr(p); }
    static constexpr Ops kOps{&Invoke, &Move, &Destroy, false};
  };

  template <class T>
  struct IsStdFunction : std::false_type {};
  template <class S>
  struct IsStdFunction<std::function<S>> : std::true_type {};

  template <class D, class F>
  void Assign(F&& f) {
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value) {
      if (!f) return;
    }
    if constexpr (kFitsInline<D>) {
      ::new (static_cast<void*>(m_Buf)) D(std::forward<F>(f));
      m_Ops = &InlineOps<D>::kOps;
    } else {
      ::new (static_cast<void*>(m_Buf)) D*(new D(std::forward<F>(f)));
      m_Ops = &HeapOps<D>::kOps;
    }
  }

  void MoveFrom(SmallFunction& other) noexcept {
    if (other.m_Ops) {
      other.m_Ops->move(Storage(), other.Storage());
      m_Ops = other.m_Ops;
      other.m_Ops = nullptr;
    }
  }

  void* Storage() const noexcept { return const_cast<void*>(static_cast<const void*>(m_Buf)); }

  alignas(std::max_align_t) unsigned char m_Buf[Capacity];
  const Ops* m_Ops = nullptr;
};

}  // namespace engine
