#pragma once
// The system date and time, behind an interface so that tests can fix them.

#include <string>

namespace bsk {

struct DateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

class SystemClock : public Clock {
  public:
    DateTime now() const override;  // local time
};

class FixedClock : public Clock {
  public:
    explicit FixedClock(DateTime value) : value_(value) {}
    DateTime now() const override { return value_; }
    void set(DateTime value) { value_ = value; }

  private:
    DateTime value_;
};

// "mm-dd-yy" and two blanks; "hh:mm:ss" and two blanks: 10 characters each.
std::string dateText(const DateTime& moment);
std::string timeText(const DateTime& moment);
// "YYYY-MM-DD": the day as the game log keeps it.
std::string isoDateText(const DateTime& moment);

}  // namespace bsk
