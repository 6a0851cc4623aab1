#pragma once

#include <cstddef>
#include <vector>

namespace eng {

// One frame's recorded readings of a value, handed out in the order they were read; a reading past
// them (the replay went another way) gives the last one again and is counted.
template <class T> class RecordedReadings {
  public:
    void replace(const std::vector<T>& recorded) {
        values_ = recorded;
        next_ = 0;
    }
    T take() {
        if (next_ < values_.size()) {
            last_ = values_[next_++];
        } else {
            ++unrecorded_;
        }
        return last_;
    }
    long long unrecorded() const { return unrecorded_; }

  private:
    std::vector<T> values_;
    std::size_t next_ = 0;
    T last_{};
    long long unrecorded_ = 0;
};

} // namespace eng
