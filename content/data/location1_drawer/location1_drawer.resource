<?xml version="1.0" encoding="UTF-8"?>
<!-- The close-up of location1's bench drawer, over the workshop: the drawer's
     inside (its background), a folded note and a spare cog in it, and the
     frame's close button "border/close", which closes the close-up. -->
<resources>
	<resource name="location1_drawer" type="scene_resource">
		<geometry name="inside" model="location1_drawer_inside" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 128 128 30"/>
		<geometry name="note" model="location1_drawer_note" tooltip="true" local="1 0 0 0 1 0 0 0 1 220 280 20"/>
		<geometry name="cog" model="location1_drawer_cog" tooltip="true" local="1 0 0 0 1 0 0 0 1 640 300 20"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 852 592 10"/>
		</object>
	</resource>
</resources>
