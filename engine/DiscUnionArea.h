#pragma once
// Placeholder until the fast exact area lands: same interface, every pair compared.

#include <span>
#include <utility>
#include <vector>

namespace kestrane {

class DiscUnionArea {
  public:
    double Area(std::span<const double> x, std::span<const double> y,
                std::span<const double> radius);

  private:
    std::vector<std::pair<double, double>> intervals_;
};

}  // namespace kestrane
