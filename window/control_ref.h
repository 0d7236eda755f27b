// A member of the window that stands for one of its controls, by the
// control's name. The members register in the window's list as they are
// constructed, that is in declaration order; the window then makes each
// member's control from its row of the layout table, in that order (which is
// the order of the client's children), and binds it to the member:
//   ControlRef<ResultPanel> Umax{members_, "Umax"};
//   ... once bound: Umax->setText("9,8");  ResultPanel* panel = Umax;
#pragma once

#include <QWidget>
#include <cstdlib>
#include <string_view>
#include <vector>

class ControlRefBase {
 public:
  ControlRefBase(const ControlRefBase&) = delete;
  ControlRefBase& operator=(const ControlRefBase&) = delete;

  std::string_view name() const { return name_; }

  // The control made for this member; one of another class than the
  // member's is a mistake in the layout table, and stops the program.
  void bind(QWidget* control) {
    if (!fits_(*control)) std::abort();
    control_ = control;
  }

 protected:
  using Fits = bool (*)(const QWidget&);
  ControlRefBase(std::vector<ControlRefBase*>& members, std::string_view name, Fits fits)
      : name_(name), fits_(fits) {
    members.push_back(this);
  }
  ~ControlRefBase() = default;

  QWidget* control_ = nullptr;

 private:
  std::string_view name_;
  Fits fits_;
};

template <class Control>
class ControlRef final : public ControlRefBase {
 public:
  ControlRef(std::vector<ControlRefBase*>& members, std::string_view name)
      : ControlRefBase(members, name, [](const QWidget& control) {
          return qobject_cast<const Control*>(&control) != nullptr;
        }) {}

  operator Control*() const { return static_cast<Control*>(control_); }
  Control* operator->() const { return static_cast<Control*>(control_); }
};
