#include "widget.h"
#include <iostream>

namespace ui {

void Widget::Draw() const {
    std::cout << "widget " << name_ << '\n';
}

}  // namespace ui
