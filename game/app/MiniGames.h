#pragma once
// The puzzles the game ships: each gives its factory name its class.

// Registers every puzzle with the mini-game factory and the factory with the
// game's services (before any location's scenario is read).
void RegisterMiniGames();
