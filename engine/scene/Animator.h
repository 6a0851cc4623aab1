#pragma once

#include "engine/scene/Component.h"

#include <map>
#include <string>

namespace eng {

// Animation parameters of a figure model. Game code sets them; the figure's pose behaviour reads them.
class Animator : public Component {
  public:
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    float getFloat(const std::string& name) const {
        auto found = floats_.find(name);
        return found == floats_.end() ? 0.0f : found->second;
    }
    void setBool(const std::string& name, bool value) { bools_[name] = value; }
    bool getBool(const std::string& name) const {
        auto found = bools_.find(name);
        return found != bools_.end() && found->second;
    }

  private:
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
};

} // namespace eng
