#pragma once

#include <string>

// Names of the team categories that the set-up screen's team browser pages through.
class CategoryManager {
  public:
    static constexpr int availableCategories = 3;

    // 1 "Clubs", 2 "Fantasy"; every other id reads "Nationals".
    static std::string getCategoryName(int categoryId);
};
