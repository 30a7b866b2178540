#pragma once
// Scene-object types "character" and "character_set". A character is a model
// object with a weight "prob" (1 by default); setting its property "set"
// moves it, hidden, into the character set of that name under its parent
// (made on first use). A set always shows one of its characters playing
// "idle"; once nothing of it plays any more it draws the next one at random,
// weighted by "prob". A character in no set is a plain model object.

#include <random>
#include <string>
#include <vector>

#include "engine/graphics/cTextureResource.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/scene/cObject.h"

class cCharacter : public cObject {
public:
    cCharacter(const std::string& name, cObject* parent);

    ~cCharacter() override;

    // A texture wider or taller than the device takes is replaced by the
    // texture of its name with "_low" appended, when there is one.
    void OnLoaded() override;
    const char* GetTypeName() const override { return "character"; }
    int GetProb() const { return m_prob; }
    // The smaller texture in use; null when the model kept its own.
    cTextureResource* GetLowTexture() const { return m_lowTexture.Get(); }

private:
    void JoinSet(const std::string& setName);

    int m_prob = 1;
    cResourceHandle<cTextureResource> m_lowTexture;
};

class cCharacterSet : public cObject {
public:
    cCharacterSet(const std::string& name, cObject* parent);

    const char* GetTypeName() const override { return "character_set"; }
    // Appended, hidden, and moved under the set.
    void AddCharacter(cCharacter* character);
    void Update(float dt) override;

    // The set of that name among owner's children, made there on first use.
    static cCharacterSet* Find(cObject* owner, const std::string& name);
    // The index of the character the draws from random pick: in order, the
    // first whose weight is at least a new draw modulo the sum of the
    // weights (the first when none is); -1 when the weights sum to 0.
    static int Pick(const std::vector<int>& weights, std::minstd_rand& random);
    const std::vector<cObjectWatch<cCharacter>>& GetCharacters() const { return m_characters; }

private:
    std::vector<cObjectWatch<cCharacter>> m_characters;
    // The idle picks are cosmetic and draw from a generator of the set's own,
    // seeded once: the engine's seeded sequence stays the puzzles' (a pick
    // between a seed and a puzzle's deal would change the deal).
    std::minstd_rand m_random;
};

// The scene manager's creator of "character".
cObject* CreateCharacter(const std::string& name, cObject* parent);
