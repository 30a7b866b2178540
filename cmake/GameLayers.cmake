# The game's modules and the game modules each one may include, written once:
# CheckLayers.cmake enforces it over the source tree and docs/architecture.md
# shows it. Every game module may use the engine and the platform; "*" means
# every game module. A puzzle (minigames/<name>) uses the mini-game base only,
# never another puzzle.
set(RQX_GAME_LAYERS
  "core="
  "scenario=core"
  "scenario/commands=core scenario"
  "objects=core"
  "dialogs=core"
  "panel=core objects"
  "screens=core"
  "location=core scenario objects"
  "minigames=core"
  "minigames/*=core minigames"
  "app=*")
