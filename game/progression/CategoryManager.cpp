/*
 * Turns a category id into its name; 0 takes the default branch.
 */
#include "game/progression/CategoryManager.h"

std::string CategoryManager::getCategoryName(int categoryId) {
    switch (categoryId) {
    case 1: return "Clubs";
    case 2: return "Fantasy";
    default: return "Nationals";
    }
}
