#include "game/pitch/HardOpponent.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/UnitFriction.h"
#include "game/scenes/PitchLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using eng::GameObject;
using eng::Vec3;

namespace {

constexpr int kOwnGoalSide = 1;
constexpr float kMaxCut = 70;        // degrees; a thinner cut barely moves the ball
constexpr float kReachShare = 0.85f; // of the unit's whole slide, so the touch still has pace
constexpr float kWobble = 1.5f;      // degrees: a chosen flick must stay safe aimed this much off
constexpr float kAdvance = 1;        // a shot that does not score must still carry the ball this far
constexpr float kCoverDistance = 3;  // a covering unit goes this far from the ball towards its goal
// Strengths as shares of the full flick; the softest is still a flick a player could make.
constexpr std::array<float, 3> kStrikeShares{1.0f, 0.8f, 0.66f};
constexpr std::array<float, 3> kCoverShares{1.0f, 0.8f, 0.66f};
// Where shots go: along the other goal's mouth, clear of the posts.
constexpr std::array<float, 6> kMouthShares{0.1f, 0.26f, 0.42f, 0.58f, 0.74f, 0.9f};
// How far ahead of the ball a clearance reaches the touch line.
constexpr std::array<float, 4> kClearanceAhead{0, 3, 6, 10};

Vec3 flat(Vec3 v) {
    return {v.x, v.y, 0};
}

float radiusOf(const GameObject& piece) {
    const auto* collider = piece.getComponent<eng::SphereCollider>();
    const float radius = collider ? collider->radius : 0.5f;
    return radius * piece.transform().lossyScale().x;
}

Vec3 turned(Vec3 v, float degrees) {
    const float a = degrees * eng::kDeg2Rad;
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a), 0};
}

// A flick worth rehearsing, and how it is ranked within its move: lower first.
struct Candidate {
    GameObject* unit = nullptr;
    eng::Rigidbody* body = nullptr;
    Vec3 impulse{};
    HardOpponent::Move move = HardOpponent::Move::Shot;
    float cut = 0;
    float run = 0;
    Vec3 target{};
    RehearsedFlick outcome;
    int tier = 0;
    float rank = 0;
};

class Planner {
  public:
    Planner(const std::vector<GameObject*>& team, const std::vector<GameObject*>& others, GameObject& ball,
            float strength)
        : ball_(ball), ballBody_(*ball.getComponent<eng::Rigidbody>()), strength_(strength),
          rehearsal_(ballBody_, pieces(team, others), kOwnGoalSide) {
        ballAt_ = flat(ball.transform().position());
        // the keeper stays home
        for (size_t i = 1; i < team.size(); ++i) {
            GameObject* unit = team[i];
            auto* body = unit ? unit->getComponent<eng::Rigidbody>() : nullptr;
            auto* collider = unit ? unit->getComponent<eng::SphereCollider>() : nullptr;
            if (body && collider && collider->enabled && unit->activeInHierarchy()) {
                outfield_.push_back(unit);
            }
        }
    }

    std::optional<Candidate> shot() {
        std::vector<Candidate> found;
        const float mouth = pitch::goalMouthHigh - pitch::goalMouthLow;
        for (float share : kMouthShares) {
            const Vec3 target{-kOwnGoalSide * (pitch::goalLineX + 0.5f), pitch::goalMouthLow + share * mouth,
                              0};
            strikes(target, HardOpponent::Move::Shot, found);
        }
        for (Candidate& c : found) {
            const bool advanced = c.outcome.ballEnd.x * -kOwnGoalSide > ballAt_.x * -kOwnGoalSide + kAdvance;
            c.tier = c.outcome.scored ? 0 : (advanced && c.outcome.touchedBall ? 1 : 2);
            c.rank = c.tier == 0 ? c.cut + 0.1f * c.run
                                 : Vec3::distance(flat(c.outcome.ballEnd), otherGoal()) + 0.05f * c.cut;
        }
        return best(found, 1);
    }

    std::optional<Candidate> clearance() {
        std::vector<Candidate> found;
        for (float touchLine : {pitch::touchTop - 0.5f, pitch::touchBottom + 0.5f}) {
            for (float ahead : kClearanceAhead) {
                const float x =
                    std::clamp(ballAt_.x - kOwnGoalSide * ahead, -pitch::goalLineX + 1, pitch::goalLineX - 1);
                strikes({x, touchLine, 0}, HardOpponent::Move::Clearance, found);
            }
        }
        const float before = Vec3::distance(ballAt_, ownGoal());
        for (Candidate& c : found) {
            const float after = Vec3::distance(flat(c.outcome.ballEnd), ownGoal());
            c.tier = c.outcome.touchedBall && after >= before - kAdvance ? 0 : 2;
            c.rank = -after;
        }
        return best(found, 0);
    }

    std::optional<Candidate> cover() {
        std::vector<Candidate> found;
        const Vec3 towardsGoal = ownGoal() - ballAt_;
        const float gap = std::min(kCoverDistance, towardsGoal.length() * 0.5f);
        const Vec3 spot = ballAt_ + towardsGoal.normalized() * gap;
        for (GameObject* unit : outfield_) {
            const Vec3 at = flat(unit->transform().position());
            const Vec3 run = spot - at;
            if (run.length() < 0.5f) {
                continue; // already there
            }
            for (float share : kCoverShares) {
                Candidate c =
                    candidate(unit, run.normalized() * strength_ * share, HardOpponent::Move::Cover);
                c.target = spot;
                c.tier = c.outcome.touchedBall ? 2 : 0;
                c.rank = Vec3::distance(flat(c.outcome.unitEnd), spot);
                found.push_back(c);
            }
        }
        return best(found, 0);
    }

  private:
    static std::vector<eng::Rigidbody*> pieces(const std::vector<GameObject*>& team,
                                               const std::vector<GameObject*>& others) {
        std::vector<eng::Rigidbody*> bodies;
        for (const auto* list : {&team, &others}) {
            for (GameObject* unit : *list) {
                if (auto* body = unit ? unit->getComponent<eng::Rigidbody>() : nullptr) {
                    bodies.push_back(body);
                }
            }
        }
        return bodies;
    }

    static Vec3 ownGoal() { return {kOwnGoalSide * pitch::goalLineX, pitch::centreY, 0}; }
    static Vec3 otherGoal() { return {-kOwnGoalSide * pitch::goalLineX, pitch::centreY, 0}; }

    // Every unit in reach that can send the ball at `target`, at each strength.
    void strikes(Vec3 target, HardOpponent::Move move, std::vector<Candidate>& found) {
        const Vec3 direction = (target - ballAt_).normalized();
        for (GameObject* unit : outfield_) {
            const Vec3 at = flat(unit->transform().position());
            const HardOpponent::Run run =
                HardOpponent::runThrough(at, ballAt_, direction, radiusOf(*unit) + radiusOf(ball_));
            if (run.length <= 0 || run.cut > kMaxCut) {
                continue;
            }
            const auto* body = unit->getComponent<eng::Rigidbody>();
            for (float share : kStrikeShares) {
                const float speed = strength_ * share / body->mass;
                const float glide = speed / UnitFriction::dragAt(speed);
                if (run.length > kReachShare * glide) {
                    continue;
                }
                Candidate c = candidate(unit, run.direction * strength_ * share, move);
                c.cut = run.cut;
                c.run = run.length;
                c.target = target;
                found.push_back(c);
            }
        }
    }

    Candidate candidate(GameObject* unit, Vec3 impulse, HardOpponent::Move move) {
        Candidate c;
        c.unit = unit;
        c.body = unit->getComponent<eng::Rigidbody>();
        c.impulse = impulse;
        c.move = move;
        c.outcome = rehearsal_.play(*c.body, impulse);
        return c;
    }

    // The best candidate up to `worstTier` whose flick stays safe aimed a little off either way.
    std::optional<Candidate> best(std::vector<Candidate>& found, int worstTier) {
        std::erase_if(found,
                      [worstTier](const Candidate& c) { return c.outcome.ownGoal || c.tier > worstTier; });
        std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
            return a.tier != b.tier ? a.tier < b.tier : a.rank < b.rank;
        });
        for (const Candidate& c : found) {
            if (!rehearsal_.play(*c.body, turned(c.impulse, kWobble)).ownGoal &&
                !rehearsal_.play(*c.body, turned(c.impulse, -kWobble)).ownGoal) {
                return c;
            }
        }
        return std::nullopt;
    }

    GameObject& ball_;
    eng::Rigidbody& ballBody_;
    float strength_;
    FlickRehearsal rehearsal_;
    Vec3 ballAt_{};
    std::vector<GameObject*> outfield_;
};

} // namespace

HardOpponent::Run HardOpponent::runThrough(Vec3 unit, Vec3 ball, Vec3 direction, float reach) {
    const Vec3 along = flat(direction).normalized();
    const Vec3 contact = flat(ball) - along * reach;
    const Vec3 toContact = contact - flat(unit);
    Run run;
    run.length = toContact.length();
    if (run.length < 1e-4f) {
        run.length = 0;
        return run;
    }
    run.direction = toContact / run.length;
    run.cut = std::acos(std::clamp(Vec3::dot(run.direction, along), -1.0f, 1.0f)) * eng::kRad2Deg;
    return run;
}

HardOpponent::Flick HardOpponent::choose(const std::vector<GameObject*>& team,
                                         const std::vector<GameObject*>& others, GameObject& ball,
                                         float strength) {
    if (!ball.getComponent<eng::Rigidbody>()) {
        return {};
    }
    Planner planner(team, others, ball, strength);
    std::optional<Candidate> chosen = planner.shot();
    if (!chosen) {
        chosen = planner.clearance();
    }
    if (!chosen) {
        chosen = planner.cover();
    }
    if (!chosen) {
        return {};
    }
    return {chosen->unit, chosen->impulse, chosen->move, chosen->cut, chosen->outcome};
}
