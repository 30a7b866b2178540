<?xml version="1.0" encoding="UTF-8"?>
<!-- The notebook page of location2's search: a picture of each object to
     find, named like the object in the library. The panel loads it under
     its "diary" (588 x 96, origin at the lower left) when the scenario reads
     the search; a picture is hidden while its object is listed and comes
     back, flying from the object's place, once it is found. -->
<resources>
	<resource name="location2_ispy_page" type="scene_resource">
		<geometry name="quill" model="location2_quill" local="1.4 0 0 0 1.4 0 0 0 1 90 20 -2"/>
		<geometry name="candle" model="location2_candle" local="1.4 0 0 0 1.4 0 0 0 1 280 20 -2"/>
		<geometry name="hourglass" model="location2_hourglass" local="1.4 0 0 0 1.4 0 0 0 1 450 20 -2"/>
	</resource>
</resources>
