/*
 * Runs a guessing game as a small state machine that Update and OnWordClick move along. Restart
 * deals and enters Revealing; Update ends that after the sweep and enables the words; a click then
 * scores a word with CountMatches and may lead to Solved or Failed. Update leaves Failed through
 * another Restart and answers Solved with the victory, each after waiting for clips. Texts and
 * word objects share one index, which ties a click to its text.
 */
#include "game/minigames/computer/cComputerGame.h"

#include <algorithm>
#include <numeric>

#include "engine/core/cLog.h"
#include "engine/gui/WidgetSupport.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/text/cTextManager.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cComputerGame(owner);
}

} // namespace

cComputerGame::cComputerGame(cObject* owner) : cMiniGame("computer", owner)
{
    m_words = CollectNumbered("word", 1);
    m_symbols = CollectNumbered("symbols", 1);
    m_selections = CollectNumbered("word_select", 1);
    m_labels = CollectNumbered("symbols_text", 1);
    m_attemptsCounter = FindChild("attempts_number");
    for (cObject* word : m_words)
        word->SetEventHandler("on_click", ObjectHandler([this](cObject* sender) { OnWordClick(sender); }));
    GetSoundHandle("select").Assign("bip");
    GetSoundHandle("failure").Assign("error");
    m_usable = m_words.size() >= kWords && m_symbols.size() >= kRows && m_selections.size() >= kRows &&
               m_labels.size() >= kRows;
    if (!m_usable)
        LOG_ERROR("Mini-game \"computer\" needs %zu words and %zu history rows; its scene has %zu words and "
                  "%zu / %zu / %zu row objects: no deal is made",
                  kWords, kRows, m_words.size(), m_symbols.size(), m_selections.size(), m_labels.size());
}

void cComputerGame::Show()
{
    cMiniGame::Show();
    SetWordsEnabled(false);
    Restart();
}

void cComputerGame::SetWordsEnabled(bool enabled)
{
    for (cObject* word : m_words)
        word->SetEnabled(enabled);
}

void cComputerGame::Restart()
{
    if (!m_usable) {
        // Zero attempts makes OnWordClick drop every click, and Playing is the state in which
        // Update adds nothing to the base.
        m_state = Playing;
        m_attempts = 0;
        return;
    }
    m_revealTimer = kReveal;
    m_state = Revealing;
    std::array<int, kTexts> numbers;
    std::iota(numbers.begin(), numbers.end(), 1);
    // A shuffle in which place i trades with a place from 0 to i, so 1..50 stay a permutation and
    // the first 21 numbers taken below are all different.
    for (size_t i = 1; i < numbers.size(); ++i)
        std::swap(numbers[i], numbers[size_t(Random()) % (i + 1)]);
    cTextManager* texts = cTextManager::GetInstance();
    for (size_t i = 0; i < kWords; ++i) {
        m_texts[i] = texts->GetText("minigame\\parol_word" + std::to_string(numbers[i]));
        cObject* word = m_words[i];
        word->GetProperties().SetPropertyW("text", m_texts[i]);
        SetShown(word, true);
        word->SetProperty("appear_text", "true");
        word->SetProperty("anim_text", "false");
        word->SetProperty("anim_restart", "false");
    }
    // The remainder by 20 gives 0 to 19, so the last word, index 20, is never the one picked.
    m_password = m_texts[size_t(Random() % int(kWords - 1))];
    m_attempts = kAttempts;
    if (m_attemptsCounter)
        m_attemptsCounter->SetProperty("text", std::to_string(kAttempts));
    for (size_t k = 0; k < kRows; ++k) {
        m_symbols[k]->SetProperty("text", "");
        m_selections[k]->SetProperty("text", "");
        SetShown(m_labels[k], false);
    }
}

cObject* cComputerGame::GetPasswordWord() const
{
    for (size_t i = 0; i < kWords && i < m_words.size(); ++i)
        if (m_texts[i] == m_password && !m_password.empty())
            return m_words[i];
    return nullptr;
}

int cComputerGame::CountMatches(const std::u16string& word) const
{
    if (word == m_password)
        return -1;
    std::u16string copy = m_password;
    int count = 0;
    for (char16_t c : word) {
        const size_t at = copy.find(c);
        if (at != std::u16string::npos) {
            // A paired letter is overwritten so that it cannot pair again: against "hello",
            // "llama" scores 2, one for each l, while its a's and m find nothing.
            copy[at] = char16_t(1);
            ++count;
        }
    }
    return count;
}

void cComputerGame::Update(float dt)
{
    cMiniGame::Update(dt);
    switch (m_state) {
    case Revealing: {
        m_revealTimer -= dt;
        if (m_revealTimer < 0) {
            m_state = Playing;
            SetWordsEnabled(true);
        }
        // A line swept from the corner (0, 768) towards (512, 0): the words
        // behind it start their letters.
        const float t = Clamp(1 - m_revealTimer * 0.5f, 0, 1);
        // With 1 second left t is 0.5 and the line passes through (256, 384). The clamp matters on
        // the last pass, when the timer is already below 0 but the sweep still runs once more.
        vector3 p(512 * t, 768 * (1 - t), 0);
        vector3 n(p.x, p.y - 768, 0);
        Vec3Normalize(n);
        // d puts the line through p, so a negative result below means the corner's side: at t =
        // 0.5 a word at (100, 700) is behind the line and starts.
        const float d = -Vec3Dot(n, p);
        for (size_t i = 0; i < kWords; ++i) {
            const matrix& world = m_words[i]->GetTransform().GetWorld();
            const vector3 x(world.m[3][0], world.m[3][1], world.m[3][2]);
            if (Vec3Dot(n, x) + d < 0)
                m_words[i]->SetProperty("anim_text", "true");
        }
        break;
    }
    case Failed:
        // The words were disabled when the try failed, and Restart does not enable them, so they
        // stay disabled through the new reveal.
        if (!IsClipPlaying())
            Restart();
        break;
    case Solved:
        if (!IsVictory() && !IsAnimating())
            StartVictoryWithSound();
        break;
    case Playing:
        break;
    }
}

void cComputerGame::OnWordClick(cObject* word)
{
    // Words are disabled during the reveal; a click that still comes then counts for nothing.
    if (m_attempts < 1 || m_state != Playing)
        return;
    const auto found = std::find(m_words.begin(), m_words.end(), word);
    if (found == m_words.end() || size_t(found - m_words.begin()) >= kWords)
        return;
    PlaySound("select", false, true);
    // Spent before the word is judged, yet the password is tested first below, so finding it on
    // the fourth try still wins.
    --m_attempts;
    const std::u16string& text = m_texts[size_t(found - m_words.begin())];
    const int matches = CountMatches(text);
    SetShown(word, false);
    if (matches == -1) {
        PlayClip("success");
        m_state = Solved;
        SetWordsEnabled(false);
    } else if (m_attempts > 0) {
        if (m_attemptsCounter)
            m_attemptsCounter->SetProperty("text", std::to_string(m_attempts));
        // The first miss leaves 3 attempts and fills row 0, the third leaves 1 and fills row 2;
        // the fourth takes the branch below, so three rows are enough.
        const size_t row = size_t(kAttempts - 1 - m_attempts);
        m_symbols[row]->SetProperty("text", std::to_string(matches) + "/" + std::to_string(m_password.size()));
        m_selections[row]->GetProperties().SetPropertyW("text", text);
        SetShown(m_labels[row], true);
    } else {
        SetWordsEnabled(false);
        m_state = Failed;
        PlayClip("failure");
        PlaySound("failure", false, true);
    }
}

void RegisterComputerGame()
{
    cMiniGameFactory::Provide("computer", &Create);
}
