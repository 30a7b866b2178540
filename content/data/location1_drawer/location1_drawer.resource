<?xml version="1.0" encoding="UTF-8"?>
<!-- The close-up of location1's bench drawer, over the workshop: the drawer's
     inside (its background), the gear lying in it, the folded-open note with
     the strongbox's numbers, and the frame's close button "border/close",
     which closes the close-up. -->
<resources>
	<resource name="location1_drawer" type="scene_resource">
		<geometry name="inside" model="location1_drawer_inside" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 128 128 30"/>
		<geometry name="note" model="location1_drawer_note" ignore="true" local="1 0 0 0 1 0 0 0 1 200 300 20"/>
		<geometry name="gear" model="gear" tooltip="true" local="2 0 0 0 2 0 0 0 1 700 380 20"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 820 568 10"/>
		</object>
	</resource>
</resources>
