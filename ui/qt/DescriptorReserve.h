#pragma once

#include <cstddef>
#include <vector>

namespace ui::qt {

// A few file descriptors held back from the rest of the process, to be handed to the toolkit
// when it must show something while every other descriptor is taken.
//
// An error box is the program's answer to a failed command, and the commonest such failure is
// "Too many open files". Showing a window needs descriptors of its own: on X11 the backing
// store asks the server for a shared-memory segment, which comes back as a descriptor over the
// X connection (when the process cannot receive it, the reply never arrives and the program
// waits for ever); on Wayland every buffer is a memfd sent to the compositor; the box's font
// and icon are opened from files. The reserve is taken before the toolkit opens its first
// descriptor, so it holds the lowest numbers, the ones a lowered limit still allows.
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
