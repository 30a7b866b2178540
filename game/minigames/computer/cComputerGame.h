#pragma once
// "computer": a password guess. A deal shows 21 words drawn from the fifty
// texts "minigame\parol_word<n>", swept onto the screen over two seconds
// during which they cannot be clicked; the password is one of the first
// twenty. A click on a wrong word uses one of four tries, hides the word and
// fills the next history row with the word and "<letters in common>/<the
// password's length>"; the fourth wrong try fails the deal ("failure") and
// a new deal follows. The password plays "success" and wins with the
// victory sound. Words are "word1", "word2", ... (clickable texts); the
// rows are "symbols<k>", "word_select<k>" and the label "symbols_text<k>";
// "attempts_number" shows the tries left. A scene with fewer than 21 words
// or three rows is refused: it deals nothing and can only be closed.

#include <array>
#include <string>
#include <vector>

#include "game/minigames/cMiniGame.h"

class cComputerGame : public cMiniGame {
public:
    static constexpr size_t kWords = 21;
    static constexpr size_t kRows = 3;
    static constexpr int kTexts = 50;
    static constexpr int kAttempts = 4;
    static constexpr float kReveal = 2.0f;
    enum State { Revealing = 0, Playing = 1, Failed = 2, Solved = 3 };

    explicit cComputerGame(cObject* owner);

    // The base; the words disabled; a new deal.
    void Show() override;
    // The base, then the deal's state: the reveal and its sweep, a new deal
    // once a failure's clips have ended, the victory once a success's have.
    void Update(float dt) override;

    // A try with the clicked word.
    void OnWordClick(cObject* word);
    // A new deal: words, password, four tries, empty rows.
    void Restart();
    // -1 for the password itself; otherwise how many of the word's letters
    // pair with distinct letters of the password, in any place.
    int CountMatches(const std::u16string& word) const;
    void SetWordsEnabled(bool enabled);

    // The deal can be played: enough words and rows in the scene.
    bool IsUsable() const { return m_usable; }
    State GetState() const { return m_state; }
    int GetAttempts() const { return m_attempts; }
    const std::u16string& GetPassword() const { return m_password; }
    // The word object showing the password (null before a deal).
    cObject* GetPasswordWord() const;
    const std::vector<cObject*>& GetWords() const { return m_words; }
    const std::u16string& GetWordText(size_t i) const { return m_texts[i]; }
    // For tests: the password text, so CountMatches can be tried alone.
    void SetPasswordForTest(const std::u16string& password) { m_password = password; }

private:
    std::vector<cObject*> m_words;
    std::vector<cObject*> m_symbols;
    std::vector<cObject*> m_selections;
    std::vector<cObject*> m_labels;
    cObject* m_attemptsCounter = nullptr;
    std::array<std::u16string, kWords> m_texts;
    std::u16string m_password;
    int m_attempts = kAttempts;
    float m_revealTimer = kReveal;
    State m_state = Playing;
    bool m_usable = false;
};

// Gives the factory's name "computer" this class.
void RegisterComputerGame();
