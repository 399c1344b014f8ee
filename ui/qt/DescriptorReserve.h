#pragma once

#include <cstddef>
#include <vector>

namespace ui::qt {

// A few file descriptors held back from the rest of the process, for the toolkit to show an
// error box with when every other is taken ("Too many open files"): a window needs some of its
// own, and without them the toolkit can wait for ever (ui/qt/README.md). Taken before the
// toolkit's first, it holds the lowest numbers, which a lowered limit still allows.
class DescriptorReserve {
 public:
  // Holds none until the first Refill.
  explicit DescriptorReserve(std::size_t size);
  ~DescriptorReserve();
  DescriptorReserve(const DescriptorReserve&) = delete;
  DescriptorReserve& operator=(const DescriptorReserve&) = delete;

  // Gives every held descriptor back to the system.
  void Release() noexcept;
  // Takes descriptors again up to the reserve's size. With none free, it holds fewer, and
  // the next Refill tries again: a smaller reserve is no failure of the program. Returns the
  // error that kept it from its size (EMFILE at the limit), or 0.
  int Refill() noexcept;

  std::size_t Held() const noexcept { return held_.size(); }
  // Whether as many descriptors as its size are free besides it, as many as a borrower could
  // need. Each is tried as a duplicate of a held one, which needs no path looked up and no new
  // open file, and closed again. With none held there is nothing to lend: true.
  bool SpareBesides() noexcept;

  // Lending gives the descriptors back for as long as anyone borrows them: the first lender
  // releases them, the last to give them back refills the reserve.
  void Lend() noexcept;
  void GiveBack() noexcept;
  bool Lent() const noexcept { return borrowers_ > 0; }

 private:
  std::size_t size_;
  std::vector<int> held_;
  std::vector<int> probed_;  // room for SpareBesides' duplicates, so that it allocates nothing
  int borrowers_ = 0;
};

// How many more descriptors the process can open now, counted no further than wanted (each is
// opened and closed again), and the error met short of that, or 0.
struct FreeDescriptors {
  std::size_t count;
  int error;
};
FreeDescriptors CountFreeDescriptors(std::size_t wanted);

// Borrows the reserve for as long as it lives.
class ReserveReleased {
 public:
  explicit ReserveReleased(DescriptorReserve& reserve) : reserve_(reserve) { reserve_.Lend(); }
  ~ReserveReleased() { reserve_.GiveBack(); }
  ReserveReleased(const ReserveReleased&) = delete;
  ReserveReleased& operator=(const ReserveReleased&) = delete;

 private:
  DescriptorReserve& reserve_;
};

}  // namespace ui::qt
