<?xml version="1.0" encoding="UTF-8"?>
<!-- The strongbox up close: the plate of its code wheels; opened, the
     mainspring and the card with the tool chest's code inside. Its close
     button "border/close", or a click beside it, closes the close-up. -->
<resources>
	<resource name="location1_strongbox" type="scene_resource">
		<geometry name="inside" model="location1_strongbox" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 192 144 30"/>
		<geometry name="wheels" model="code_enter1_plate_view" tooltip="true" local="0.8 0 0 0 0.8 0 0 0 1 336 260 20"/>
		<geometry name="open" model="location1_strongbox_open" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 192 144 25"/>
		<geometry name="card" model="location1_chest_card" ignore="true" visible="0" local="1 0 0 0 1 0 0 0 1 520 230 20"/>
		<geometry name="spring" model="spring" local="1.6 0 0 0 1.6 0 0 0 1 380 330 20"/>
		<object name="border" ignore="true">
			<button name="close" model="location1_drawer_close" local="1 0 0 0 1 0 0 0 1 772 564 10"/>
		</object>
	</resource>
</resources>
