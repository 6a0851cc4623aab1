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
using Move = HardOpponent::Move;
using Run = HardOpponent::Run;

namespace {

constexpr int kOwnGoalSide = 1;
constexpr float kMaxCut = 70;        // degrees; a thinner cut barely moves the ball
constexpr float kReachShare = 0.85f; // of the unit's whole slide, so the touch still has pace
constexpr float kWobble = 1.5f;      // degrees: a chosen flick must stay safe aimed this much off
constexpr float kAdvance = 1;        // a shot that does not score must still carry the ball this far
constexpr float kCoverDistance = 3;  // a covering unit goes this far from the ball towards its goal
constexpr float kStill = 0.02f;      // a piece that moved less than this while thinking still stands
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

} // namespace

// Works through the moves in order of preference: every candidate of a move is rehearsed, the safe
// ones ranked, and the best that stays safe aimed a little off either way is taken; a move with none
// gives way to the next.
class HardOpponent::Planner {
  public:
    // A flick worth rehearsing, and how it is ranked within its move: lower first.
    struct Candidate {
        GameObject* unit = nullptr;
        eng::Rigidbody* body = nullptr;
        Vec3 impulse{};
        Move move = Move::Shot;
        float cut = 0;
        float run = 0;
        Vec3 target{};
        RehearsedFlick outcome;
        int tier = 0;
        float rank = 0;
    };

    Planner(const std::vector<GameObject*>& team, const std::vector<GameObject*>& others, GameObject& ball,
            float strength)
        : ball_(ball), ballBody_(*ball.getComponent<eng::Rigidbody>()), strength_(strength),
          pieces_(pieces(team, others)), rehearsal_(ballBody_, pieces_, kOwnGoalSide) {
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
        watched_.push_back(&ball);
        for (const auto* list : {&team, &others}) {
            for (GameObject* unit : *list) {
                if (unit) {
                    watched_.push_back(unit);
                }
            }
        }
        for (const GameObject* piece : watched_) {
            watchedAt_.push_back(flat(piece->transform().position()));
        }
        begin(Move::Shot);
    }

    bool done() const { return done_; }

    bool tableUnchanged() const {
        for (size_t i = 0; i < watched_.size(); ++i) {
            if (Vec3::distance(flat(watched_[i]->transform().position()), watchedAt_[i]) > kStill) {
                return false;
            }
        }
        return true;
    }
    float phase() const { return rehearsal_.phase(); }

    // Does about `budget` rehearsals; the chosen candidate, if any, once done.
    std::optional<Candidate> work(int budget) {
        while (budget > 0 && !done_) {
            if (next_ < found_.size()) {
                Candidate& c = found_[next_++];
                c.outcome = rehearsal_.play(*c.body, c.impulse);
                score(c);
                --budget;
                continue;
            }
            if (!ranked_) {
                rank();
                continue;
            }
            if (check_ < found_.size()) {
                const Candidate& c = found_[check_++];
                budget -= 2;
                if (safeAimedOff(c)) {
                    done_ = true;
                    return c;
                }
                continue;
            }
            if (stage_ == Move::Cover) {
                done_ = true; // nothing safe
            } else {
                begin(stage_ == Move::Shot ? Move::Clearance : Move::Cover);
            }
        }
        return std::nullopt;
    }

    bool safeAimedOff(const Candidate& c) const { return safeAimedOff(rehearsal_, *c.body, c.impulse); }

    // Checked at the step phase of now, which need not be the one the thinking began at.
    bool safe(const Flick& flick) const {
        auto* body = flick.unit ? flick.unit->getComponent<eng::Rigidbody>() : nullptr;
        if (!body) {
            return false;
        }
        const FlickRehearsal now(ballBody_, pieces_, kOwnGoalSide);
        return !now.play(*body, flick.impulse).ownGoal && safeAimedOff(now, *body, flick.impulse);
    }

  private:
    static bool safeAimedOff(const FlickRehearsal& rehearsal, const eng::Rigidbody& body, Vec3 impulse) {
        return !rehearsal.play(body, turned(impulse, kWobble)).ownGoal &&
               !rehearsal.play(body, turned(impulse, -kWobble)).ownGoal;
    }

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

    // The candidates of a move, not yet rehearsed.
    void begin(Move move) {
        stage_ = move;
        found_.clear();
        next_ = check_ = 0;
        ranked_ = false;
        if (move == Move::Shot) {
            const float mouth = pitch::goalMouthHigh - pitch::goalMouthLow;
            for (float share : kMouthShares) {
                strikes({-kOwnGoalSide * (pitch::goalLineX + 0.5f), pitch::goalMouthLow + share * mouth, 0},
                        move);
            }
        } else if (move == Move::Clearance) {
            for (float touchLine : {pitch::touchTop - 0.5f, pitch::touchBottom + 0.5f}) {
                for (float ahead : kClearanceAhead) {
                    const float x = std::clamp(ballAt_.x - kOwnGoalSide * ahead, -pitch::goalLineX + 1,
                                               pitch::goalLineX - 1);
                    strikes({x, touchLine, 0}, move);
                }
            }
        } else {
            covers();
        }
    }

    // Every unit in reach that can send the ball at `target`, at each strength.
    void strikes(Vec3 target, Move move) {
        const Vec3 direction = (target - ballAt_).normalized();
        for (GameObject* unit : outfield_) {
            const Vec3 at = flat(unit->transform().position());
            const Run run = runThrough(at, ballAt_, direction, radiusOf(*unit) + radiusOf(ball_));
            if (run.length <= 0 || run.cut > kMaxCut) {
                continue;
            }
            auto* body = unit->getComponent<eng::Rigidbody>();
            for (float share : kStrikeShares) {
                const float speed = strength_ * share / body->mass;
                const float glide = speed / UnitFriction::dragAt(speed);
                if (run.length > kReachShare * glide) {
                    continue;
                }
                Candidate c;
                c.unit = unit;
                c.body = body;
                c.impulse = run.direction * strength_ * share;
                c.move = move;
                c.cut = run.cut;
                c.run = run.length;
                c.target = target;
                found_.push_back(c);
            }
        }
    }

    void covers() {
        const Vec3 towardsGoal = ownGoal() - ballAt_;
        const float gap = std::min(kCoverDistance, towardsGoal.length() * 0.5f);
        const Vec3 spot = ballAt_ + towardsGoal.normalized() * gap;
        for (GameObject* unit : outfield_) {
            const Vec3 run = spot - flat(unit->transform().position());
            if (run.length() < 0.5f) {
                continue; // already there
            }
            for (float share : kCoverShares) {
                Candidate c;
                c.unit = unit;
                c.body = unit->getComponent<eng::Rigidbody>();
                c.impulse = run.normalized() * strength_ * share;
                c.move = Move::Cover;
                c.target = spot;
                found_.push_back(c);
            }
        }
    }

    // Tier 0 first, then by rank; tier 2 is never taken.
    void score(Candidate& c) const {
        const RehearsedFlick& o = c.outcome;
        if (c.move == Move::Shot) {
            const bool advanced = o.ballEnd.x * -kOwnGoalSide > ballAt_.x * -kOwnGoalSide + kAdvance;
            c.tier = o.scored ? 0 : (advanced && o.touchedBall ? 1 : 2);
            c.rank = c.tier == 0 ? c.cut + 0.1f * c.run
                                 : Vec3::distance(flat(o.ballEnd), otherGoal()) + 0.05f * c.cut;
        } else if (c.move == Move::Clearance) {
            const float before = Vec3::distance(ballAt_, ownGoal());
            const float after = Vec3::distance(flat(o.ballEnd), ownGoal());
            c.tier = o.touchedBall && after >= before - kAdvance ? 0 : 2;
            c.rank = -after;
        } else {
            c.tier = o.touchedBall ? 2 : 0;
            c.rank = Vec3::distance(flat(o.unitEnd), c.target);
        }
    }

    void rank() {
        ranked_ = true;
        const int worst = stage_ == Move::Shot ? 1 : 0;
        std::erase_if(found_, [worst](const Candidate& c) { return c.outcome.ownGoal || c.tier > worst; });
        std::stable_sort(found_.begin(), found_.end(), [](const Candidate& a, const Candidate& b) {
            return a.tier != b.tier ? a.tier < b.tier : a.rank < b.rank;
        });
        next_ = found_.size();
    }

    GameObject& ball_;
    eng::Rigidbody& ballBody_;
    float strength_;
    std::vector<eng::Rigidbody*> pieces_;
    FlickRehearsal rehearsal_;
    Vec3 ballAt_{};
    std::vector<GameObject*> outfield_;
    std::vector<const GameObject*> watched_; // the ball and every unit, where the thinking began
    std::vector<Vec3> watchedAt_;
    Move stage_ = Move::Shot;
    std::vector<Candidate> found_;
    size_t next_ = 0;  // the next candidate to rehearse
    size_t check_ = 0; // the next ranked candidate to check aimed off
    bool ranked_ = false;
    bool done_ = false;
};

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

HardOpponent::HardOpponent(const std::vector<GameObject*>& team, const std::vector<GameObject*>& others,
                           GameObject& ball, float strength) {
    if (ball.getComponent<eng::Rigidbody>()) {
        planner_ = std::make_unique<Planner>(team, others, ball, strength);
    }
}

HardOpponent::~HardOpponent() = default;

bool HardOpponent::think(int rehearsals) {
    if (!planner_ || planner_->done()) {
        return true;
    }
    if (std::optional<Planner::Candidate> chosen = planner_->work(rehearsals)) {
        choice_ = {chosen->unit, chosen->impulse, chosen->move, chosen->cut, chosen->outcome};
    }
    return planner_->done();
}

bool HardOpponent::done() const {
    return !planner_ || planner_->done();
}

bool HardOpponent::tableUnchanged() const {
    return planner_ && planner_->tableUnchanged();
}

float HardOpponent::phase() const {
    return planner_ ? planner_->phase() : 0;
}

bool HardOpponent::stillSafe() const {
    return planner_ && planner_->safe(choice_);
}

HardOpponent::Flick HardOpponent::choose(const std::vector<GameObject*>& team,
                                         const std::vector<GameObject*>& others, GameObject& ball,
                                         float strength) {
    HardOpponent thinker(team, others, ball, strength);
    while (!thinker.think(1000)) {
    }
    return thinker.choice();
}
