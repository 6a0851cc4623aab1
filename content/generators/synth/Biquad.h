#pragma once

namespace synth {

// Second-order filter (direct form I) with the usual audio shapes; coefficients may be changed while
// running, which the formant filters of the voices rely on.
class Biquad {
  public:
    static Biquad lowPass(float hz, float q = 0.7071f);
    static Biquad highPass(float hz, float q = 0.7071f);
    // Unity gain at the centre frequency.
    static Biquad bandPass(float hz, float q);

    void setLowPass(float hz, float q);
    void setHighPass(float hz, float q);
    void setBandPass(float hz, float q);

    float process(float x) {
        float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    void set(float b0, float b1, float b2, float a0, float a1, float a2);

    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

} // namespace synth
