// arb_handles.h: Arb's balls, magnitudes and polynomials as owners that free themselves, so
// that no exit from the certification (std::bad_alloc included) leaks them. Internal to
// certification/: no other folder includes Arb.
#pragma once

#include <acb.h>
#include <acb_poly.h>
#include <mag.h>

#include <vector>

namespace equalg::certification {

// Exponents of binary64 are far inside Arb's own: a double's bounds as doubles stay finite
// unless the figure itself is beyond the range.
class Ball {
 public:
  Ball() { acb_init(z_); }
  ~Ball() { acb_clear(z_); }
  Ball(const Ball&) = delete;
  Ball& operator=(const Ball&) = delete;
  acb_ptr get() { return z_; }
  acb_srcptr get() const { return z_; }

 private:
  acb_t z_;
};

class Balls {
 public:
  explicit Balls(slong n) : v_(_acb_vec_init(n)), n_(n) {}
  ~Balls() { _acb_vec_clear(v_, n_); }
  Balls(const Balls&) = delete;
  Balls& operator=(const Balls&) = delete;
  Balls(Balls&& other) noexcept : v_(other.v_), n_(other.n_) {
    other.v_ = nullptr;
    other.n_ = 0;
  }
  Balls& operator=(Balls&&) = delete;
  slong size() const { return n_; }
  acb_ptr data() { return v_; }
  acb_srcptr data() const { return v_; }
  acb_ptr operator[](slong i) { return v_ + i; }
  acb_srcptr operator[](slong i) const { return v_ + i; }

 private:
  acb_ptr v_;
  slong n_;
};

class Mag {
 public:
  Mag() { mag_init(m_); }
  ~Mag() { mag_clear(m_); }
  Mag(const Mag&) = delete;
  Mag& operator=(const Mag&) = delete;
  mag_ptr get() { return m_; }
  mag_srcptr get() const { return m_; }

 private:
  mag_t m_;
};

class Mags {
 public:
  explicit Mags(std::size_t n) : v_(n) {
    for (mag_struct& m : v_) mag_init(&m);
  }
  ~Mags() {
    for (mag_struct& m : v_) mag_clear(&m);
  }
  Mags(const Mags&) = delete;
  Mags& operator=(const Mags&) = delete;
  Mags(Mags&& other) noexcept = default;
  Mags& operator=(Mags&&) = delete;
  std::size_t size() const { return v_.size(); }
  mag_ptr operator[](std::size_t i) { return &v_[i]; }
  mag_srcptr operator[](std::size_t i) const { return &v_[i]; }

 private:
  std::vector<mag_struct> v_;
};

class Polynomial {
 public:
  Polynomial() { acb_poly_init(p_); }
  ~Polynomial() { acb_poly_clear(p_); }
  Polynomial(const Polynomial&) = delete;
  Polynomial& operator=(const Polynomial&) = delete;
  acb_poly_struct* get() { return p_; }
  const acb_poly_struct* get() const { return p_; }
  slong degree() const { return acb_poly_degree(p_); }

 private:
  acb_poly_t p_;
};

// Upper and lower bounds of a magnitude as doubles (+inf above the range, 0 below it).
double upper_double(mag_srcptr m);
double lower_double(mag_srcptr m);

}  // namespace equalg::certification
