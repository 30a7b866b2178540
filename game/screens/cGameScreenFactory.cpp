/*
 * Creates the comics and movie screens and registers a single factory for them.
 */
#include "game/screens/cGameScreenFactory.h"

#include "game/core/cGameServices.h"
#include "game/screens/cComicsForm.h"
#include "game/screens/cMovieForm.h"

cGameScreenInterface* cGameScreenFactory::CreateComics(const std::string& name, cObject* parent)
{
    return new cComicsForm(name, parent);
}

cGameScreenInterface* cGameScreenFactory::CreateMovie(const std::string& name, cObject* parent)
{
    return new cMovieForm(name, parent);
}

void RegisterGameScreens()
{
    // Static, so the pointer given to Screens() outlives this call and repeated calls pass the
    // same object.
    static cGameScreenFactory factory;
    cGameServices::Screens().Set(&factory);
}
